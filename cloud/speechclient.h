#pragma once
#include "core/sharedtypes.h"

#include <QByteArray>
#include <QString>

// What the hub needs of a streaming recogniser. Both cloud recognisers (the
// Xunfei IAT client and the partner's speech-to-text client) speak it, so the
// hub drives a take the same way whichever one the take goes to.
//
// One take: setCallbackFunc, buildMTHttpfuhaosteam, any number of
// sndsteambuferinstert (16 kHz mono S16LE PCM, also before the connection),
// sndsteamunInt at the key release. Results come back through the callback,
// which the client clears after its last call of the take, so the receiver
// registers again before every take. stoptxSocket gives the stream up at any
// time.
class SpeechClient
{
public:
    virtual ~SpeechClient() = default;

    virtual void setCallbackFunc(SpeechResultCallback fn) = 0;
    // Starts a stream for the language code or accent; the punctuation flag
    // of the settings is passed on and not used by either service.
    virtual void buildMTHttpfuhaosteam(QString code, int punctuation) = 0;
    virtual void sndsteambuferinstert(QByteArray pcm) = 0;
    // Requests the end of the audio.
    virtual void sndsteamunInt() = 0;
    virtual void stoptxSocket() = 0;

    // Forgets the text of the last take (before a new recording).
    virtual void clearResultText() = 0;
    // True while the stream's connection is up (its socketlink is 1).
    virtual bool isLinked() const = 0;
    // True once the service has completed or refused the take while the link
    // may still be up; a client that drops the link at its end says false.
    virtual bool takeCompleted() const = 0;

protected:
    SpeechClient() = default;
    SpeechClient(const SpeechClient &) = delete;
    SpeechClient &operator=(const SpeechClient &) = delete;
};
