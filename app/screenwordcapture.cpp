#include "app/screenwordcapture.h"

#include "cloud/machinetrans.h"
#include "core/inifileinf.h"
#include "platform/selection.h"

#include <QDebug>
#include <QPointer>

namespace {
constexpr int kCopyDelayMs = 50;
constexpr int kReadDelayMs = 200;
constexpr int kRenewMs = 10000;
// An owner that has not answered by then gives nothing.
constexpr int kSelectionTimeoutMs = 1000;
} // namespace

ScreenWordCapture::ScreenWordCapture(IniFileInf *settings, MachineTrans *translator, Selected selected,
                                     Translated translated)
    : m_settings(settings), m_translator(translator), m_selected(std::move(selected)),
      m_translated(std::move(translated))
{
    connect(&m_renewTimer, &QTimer::timeout, this, &ScreenWordCapture::renew);
    connect(&m_readTimer, &QTimer::timeout, this, &ScreenWordCapture::read);
    connect(&m_copyTimer, &QTimer::timeout, this, &ScreenWordCapture::copy);
}

ScreenWordCapture::~ScreenWordCapture() { stop(); }

bool ScreenWordCapture::isOn()
{
    m_settings->readGlobaldata();
    return m_settings->get_screenword() != 0;
}

bool ScreenWordCapture::installWatch()
{
    return platform::mouseWatch().install([this](platform::MouseWatch::Event event, QPoint, unsigned long time) {
        mouseEvent(event, time);
    });
}

void ScreenWordCapture::start()
{
    platform::selectionReader().start();
    if (!installWatch())
        qDebug() << "screen word: no mouse watch";
    m_renewTimer.start(kRenewMs);
}

void ScreenWordCapture::stop()
{
    m_renewTimer.stop();
    m_copyTimer.stop();
    m_readTimer.stop();
    removeWatch();
}

void ScreenWordCapture::removeWatch() { platform::mouseWatch().remove(); }

void ScreenWordCapture::mouseEvent(platform::MouseWatch::Event event, unsigned long time)
{
    switch (event) {
    case platform::MouseWatch::LeftDown:
        m_dragState = 1;
        m_pressTime = time;
        break;
    case platform::MouseWatch::Move:
        m_dragState = 2;
        break;
    case platform::MouseWatch::LeftUp:
        if (m_dragState == 2)
            m_copyTimer.start(kCopyDelayMs);
        m_dragState = 0;
        break;
    }
}

void ScreenWordCapture::copy()
{
    m_copyTimer.stop();
    if (!isOn())
        return;
    m_readTimer.start(kReadDelayMs);
}

void ScreenWordCapture::read()
{
    m_readTimer.stop();
    QPointer<ScreenWordCapture> self(this);
    platform::selectionReader().read(m_pressTime, kSelectionTimeoutMs, [self](QString selection) {
        // The selection is the user's text: only its length is logged.
        qDebug() << "screen word: selection of" << selection.size() << "characters";
        if (!selection.isEmpty() && self)
            self->m_selected(selection);
    });
}

void ScreenWordCapture::renew()
{
    // The server clock keeps time by itself (core/serverclock.h): nothing to
    // advance here.
    removeWatch();
    if (isOn())
        installWatch();
}

void ScreenWordCapture::translate(const QString &text)
{
    m_settings->readGlobaldata();
    QPointer<ScreenWordCapture> self(this);
    m_translator->buildMTHttp(m_settings->get_screenwordstr(), m_settings->get_tar_screenwordstr(), text,
                              [self, text](QString result) {
                                  if (self)
                                      self->m_translated(text, result);
                              });
}
