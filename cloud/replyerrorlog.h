#pragma once
#include <QStringList>

class QNetworkReply;

// Logs a failed network reply the way every cloud client does: the reply's
// headers and body, "finishedSlot errors here", the error code and the error
// text. Configured addresses and credentials, and the extra values given
// (hosts that came from a peer), are hidden from every line.
void logReplyError(QNetworkReply *reply, const QStringList &hide = QStringList());
