#include "tests/support/dictationpeers.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

DictationPeers::DictationPeers() : m_geoip(StandInListener::Tls) {}

bool DictationPeers::start()
{
    TestCa::shared().trustInServiceConfig();
    if (!m_geoip.start() || !m_iat.start())
        return false;
    m_geoip.setHandler([](const StandInRequest &) {
        return StandInResponse::json("{\"code\":8000,\"body\":{\"countryCode\":\"CN\"}}");
    });
    testenv::setServiceValue("geoip/url", m_geoip.url("/kelo-biz-app/ips/getIpInfo").toString());
    m_iat.configureClient();
    return m_mic.start(MicFeeder::rampPcm(16000 * 3, 11), true);
}
