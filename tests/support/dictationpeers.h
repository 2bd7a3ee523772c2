#pragma once
#include "tests/support/micfeeder.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/standiniat.h"

// What a dictation take of the built application talks to, for end-to-end
// tests and benchmarks: the geo-IP service (answering China) and the IAT
// service as stand-ins on 127.0.0.1, both written into the current
// application directory's service.ini with the test CA trusted, and speech
// (a 3 s ramp) from the virtual microphone, over and over.
class DictationPeers
{
public:
    DictationPeers();
    // False when a stand-in or the microphone did not start.
    bool start();
    StandInIat &iat() { return m_iat; }

private:
    StandInHttpServer m_geoip;
    StandInIat m_iat;
    MicFeeder m_mic;
};
