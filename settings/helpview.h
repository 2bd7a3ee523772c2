#pragma once
#include <QUrl>
#include <QWebView>

#include <functional>

// The help page's web view. It fetches over verified HTTPS only and decides
// where a link goes:
//   - only a link the user followed in the view counts: a left click on it
//     (the link under the pointer), or Enter on the link that has the
//     keyboard focus;
//     links followed by script, by a timer or by a page load go nowhere
//     (one log line, without the address);
//   - a link within the help site (scheme, host and port of helpSite())
//     loads in the view;
//   - any other link is outside text: an http(s) address opens in the
//     browser through the launching rule, anything else opens nothing.
class HelpView : public QWebView
{
public:
    // helpSite gives the help's current address (by interface language).
    HelpView(std::function<QUrl()> helpSite, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
