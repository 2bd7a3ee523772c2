// The sound server through libpulse, with a threaded main loop of its own.
//
// Qt's multimedia keeps one PulseAudio connection per process and does not
// make it again when the first attempt finds no server (a session that
// starts its sound server after the auto-started programs) or when a server
// that went away is not back three seconds later: no take of the session
// would record. Here the connection is made when it is needed and made anew
// whenever it broke.
#include "platform/audioinputs.h"
#include "platform/overridable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QIODevice>
#include <QMutex>
#include <QPointer>

#include <pulse/pulseaudio.h>

#include <functional>

namespace platform {
namespace {

// The server answers a local client within milliseconds; a server that
// hangs holds one call to it (a listing of the inputs, the start of a
// recording, each with its connection) up this long at most.
constexpr int kWaitMs = 2000;
// Audio comes in pieces of 40 ms.
constexpr uint32_t kFragmentBytes = 16000 * 2 * 40 / 1000;
constexpr pa_sample_spec kCaptureSpec = {PA_SAMPLE_S16LE, 16000, 1};

class LoopLock
{
public:
    explicit LoopLock(pa_threaded_mainloop *loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock &) = delete;
    LoopLock &operator=(const LoopLock &) = delete;

private:
    pa_threaded_mainloop *const m_loop;
};

QString readable(const QString &device) { return QString(device).replace(QLatin1Char('_'), QLatin1Char(' ')); }

class PulseSoundServer final : public SoundServer
{
public:
    QList<AudioInput> inputs() override;
    AudioRecording *recording(const QString &device, QObject *parent) override;

    // The main loop, started on first use; null when it cannot run.
    pa_threaded_mainloop *loop();
    // With the loop locked: the connection, made anew when there is none or
    // it broke; null (with a log line) when no server answers.
    pa_context *connected(const QDeadlineTimer &deadline);
    // With the loop locked: lets the loop run until done() holds or the
    // deadline has passed; done() at the end.
    bool waitFor(const std::function<bool()> &done, const QDeadlineTimer &deadline);
    void wake() { pa_threaded_mainloop_signal(m_loop, 0); }

private:
    void drop();

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_failed = false;   // the last attempt found no server
};

class PulseRecording final : public AudioRecording
{
public:
    PulseRecording(PulseSoundServer &server, const QString &device, QObject *parent)
        : AudioRecording(parent), m_server(server), m_device(device)
    {
    }
    ~PulseRecording() override { stop(); }

    QString device() const override { return m_device; }
    bool start(QIODevice *target) override;
    void stop() override;
    bool isActive() const override { return m_stream != nullptr; }

private:
    static void onState(pa_stream *stream, void *self);
    static void onRead(pa_stream *stream, size_t, void *self);
    // On the loop's thread (or with the loop locked): takes what the stream
    // holds and has it delivered on the recording's thread.
    void readStream(pa_stream *stream);
    // On the recording's thread: what was read goes into the target.
    void deliver();
    void release(pa_stream *stream);

    PulseSoundServer &m_server;
    const QString m_device;
    pa_stream *m_stream = nullptr;   // while recording; changed with the loop locked
    QPointer<QIODevice> m_target;

    QMutex m_lock;                   // guards the two below
    QByteArray m_pending;
    bool m_posted = false;           // a delivery is on its way
};

pa_threaded_mainloop *PulseSoundServer::loop()
{
    if (!m_loop) {
        pa_threaded_mainloop *loop = pa_threaded_mainloop_new();
        if (!loop || pa_threaded_mainloop_start(loop) < 0) {
            qWarning() << "sound server: no main loop";
            if (loop)
                pa_threaded_mainloop_free(loop);
            return nullptr;
        }
        m_loop = loop;
    }
    return m_loop;
}

bool PulseSoundServer::waitFor(const std::function<bool()> &done, const QDeadlineTimer &deadline)
{
    if (done())
        return true;
    const qint64 ms = deadline.remainingTime();
    if (ms == 0)
        return false;
    struct Alarm
    {
        PulseSoundServer *server;
        bool rang;
    } alarm{this, false};
    timeval when;
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(ms) * PA_USEC_PER_MSEC);
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
    pa_time_event *event = api->time_new(
        api, &when,
        [](pa_mainloop_api *, pa_time_event *, const timeval *, void *data) {
            Alarm *a = static_cast<Alarm *>(data);
            a->rang = true;
            a->server->wake();
        },
        &alarm);
    while (!done() && !alarm.rang)
        pa_threaded_mainloop_wait(m_loop);
    api->time_free(event);
    return done();
}

void PulseSoundServer::drop()
{
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

pa_context *PulseSoundServer::connected(const QDeadlineTimer &deadline)
{
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
        return m_context;
    drop();   // the server went away, or an earlier attempt failed

    QByteArray name = QCoreApplication::applicationName().toUtf8();
    if (name.isEmpty())
        name = "ambertide";
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), name.constData());
    if (!m_context)
        return nullptr;
    pa_context_set_state_callback(
        m_context, [](pa_context *, void *self) { static_cast<PulseSoundServer *>(self)->wake(); }, this);
    pa_context *c = m_context;
    const auto settled = [c] {
        const pa_context_state_t s = pa_context_get_state(c);
        return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
    };
    if (pa_context_connect(c, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0)
        waitFor(settled, deadline);
    const pa_context_state_t state = pa_context_get_state(c);
    if (state == PA_CONTEXT_READY) {
        if (m_failed)
            qDebug() << "sound server reachable:" << pa_context_get_server(c);
        m_failed = false;
        return c;
    }
    qWarning().noquote() << "sound server not reachable:"
                         << (PA_CONTEXT_IS_GOOD(state) ? QStringLiteral("no answer")
                                                       : QString::fromUtf8(pa_strerror(pa_context_errno(c))));
    m_failed = true;
    drop();
    return nullptr;
}

QList<AudioInput> PulseSoundServer::inputs()
{
    if (!loop())
        return {};
    LoopLock lock(m_loop);
    const QDeadlineTimer deadline(kWaitMs);
    pa_context *c = connected(deadline);
    if (!c)
        return {};
    struct Listing
    {
        PulseSoundServer *server;
        QList<AudioInput> inputs;
        bool done;
    } listing{this, {}, false};
    pa_operation *op = pa_context_get_source_info_list(
        c,
        [](pa_context *, const pa_source_info *info, int eol, void *data) {
            Listing *l = static_cast<Listing *>(data);
            if (eol) {
                l->done = true;
                l->server->wake();
                return;
            }
            if (info->monitor_of_sink != PA_INVALID_INDEX || !info->name)
                return;
            const QString device = QString::fromUtf8(info->name);
            if (device.trimmed().isEmpty() || device.startsWith(QChar(0xFFFD)))
                return;
            l->inputs.append({device, readable(device)});
        },
        &listing);
    if (!op)
        return {};
    waitFor([&] { return listing.done || pa_operation_get_state(op) != PA_OPERATION_RUNNING; }, deadline);
    if (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
        pa_operation_cancel(op);
    pa_operation_unref(op);
    if (!listing.done) {
        qWarning() << "sound server: no list of inputs";
        return {};
    }
    return listing.inputs;
}

AudioRecording *PulseSoundServer::recording(const QString &device, QObject *parent)
{
    return new PulseRecording(*this, device, parent);
}

void PulseRecording::onState(pa_stream *stream, void *self)
{
    PulseRecording *r = static_cast<PulseRecording *>(self);
    if (stream == r->m_stream && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        qWarning().noquote() << "audio recording of" << r->m_device << "ended:"
                             << pa_strerror(pa_context_errno(pa_stream_get_context(stream)));
    r->m_server.wake();
}

void PulseRecording::onRead(pa_stream *stream, size_t, void *self)
{
    static_cast<PulseRecording *>(self)->readStream(stream);
}

void PulseRecording::readStream(pa_stream *stream)
{
    QByteArray got;
    for (;;) {
        const void *data = nullptr;
        size_t n = 0;
        if (pa_stream_peek(stream, &data, &n) < 0 || n == 0)
            break;
        if (data)   // else a hole in the stream: nothing was recorded there
            got.append(static_cast<const char *>(data), int(n));
        pa_stream_drop(stream);
    }
    if (got.isEmpty())
        return;
    QMutexLocker locker(&m_lock);
    m_pending += got;
    if (!m_posted) {
        m_posted = true;
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void PulseRecording::deliver()
{
    QByteArray data;
    {
        QMutexLocker locker(&m_lock);
        data.swap(m_pending);
        m_posted = false;
    }
    if (!data.isEmpty() && m_target && m_target->isWritable())
        m_target->write(data);
}

void PulseRecording::release(pa_stream *stream)
{
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

bool PulseRecording::start(QIODevice *target)
{
    stop();
    pa_threaded_mainloop *loop = m_server.loop();
    if (!loop)
        return false;
    LoopLock lock(loop);
    const QDeadlineTimer deadline(kWaitMs);
    pa_context *c = m_server.connected(deadline);
    if (!c) {
        qWarning().noquote() << "audio recording of" << m_device << "not started: no sound server";
        return false;
    }
    pa_stream *stream = pa_stream_new(c, "Voice", &kCaptureSpec, nullptr);
    if (!stream)
        return false;
    m_target = target;
    pa_stream_set_state_callback(stream, onState, this);
    pa_stream_set_read_callback(stream, onRead, this);
    pa_buffer_attr attr;
    attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    attr.fragsize = kFragmentBytes;
    const QByteArray device = m_device.toUtf8();
    if (pa_stream_connect_record(stream, device.constData(), &attr, PA_STREAM_ADJUST_LATENCY) >= 0)
        m_server.waitFor(
            [stream] {
                const pa_stream_state_t s = pa_stream_get_state(stream);
                return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
            },
            deadline);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state != PA_STREAM_READY) {
        qWarning().noquote() << "audio recording of" << m_device << "not started:"
                             << (PA_STREAM_IS_GOOD(state) ? QStringLiteral("no answer")
                                                          : QString::fromUtf8(pa_strerror(pa_context_errno(c))));
        release(stream);
        m_target = nullptr;
        return false;
    }
    m_stream = stream;
    return true;
}

void PulseRecording::stop()
{
    if (m_stream) {
        LoopLock lock(m_server.loop());
        if (pa_stream_get_state(m_stream) == PA_STREAM_READY)
            readStream(m_stream);
        release(m_stream);
        m_stream = nullptr;
    }
    deliver();
    m_target = nullptr;
}

} // namespace

using Backend = Overridable<SoundServer, PulseSoundServer>;

SoundServer &soundServer() { return Backend::get(); }
void setSoundServer(SoundServer *s) { Backend::set(s); }
QList<AudioInput> audioInputs() { return soundServer().inputs(); }

} // namespace platform
