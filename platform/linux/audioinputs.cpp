#include "platform/audioinputs.h"

namespace platform {

QList<AudioInput> audioInputs()
{
    QList<AudioInput> server, hardware;
    const QList<QAudioDeviceInfo> devices = QAudioDeviceInfo::availableDevices(QAudio::AudioInput);
    for (const QAudioDeviceInfo &d : devices) {
        const QString raw = d.deviceName();
        if (d.isNull() || raw.trimmed().isEmpty() || raw.startsWith(QChar(0xFFFD)))
            continue;
        AudioInput in{d, QString(raw).replace(QLatin1Char('_'), QLatin1Char(' '))};
        // PulseAudio's devices are in the "default" realm, ALSA's in "alsa".
        (d.realm() == QLatin1String("alsa") ? hardware : server).append(in);
    }
    return server + hardware;
}

} // namespace platform
