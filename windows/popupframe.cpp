#include "windows/popupframe.h"
#include "core/inifileinf.h"
#include "platform/focus.h"
#include "platform/screen.h"

#include <QBitmap>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

namespace popup {

QString titleImage(const QString &kind, int langid)
{
    return QStringLiteral(":/new_interface/msg_title_") + kind + langSuffix(langid) + QStringLiteral(".png");
}

void showOnly(QWidget *shown, std::initializer_list<QWidget *> group)
{
    for (QWidget *w : group)
        if (w != shown)
            w->hide();
    if (shown)
        shown->show();
}

void showTitleForLang(int langid, QLabel *cn, QLabel *ft, QLabel *ja, QLabel *en)
{
    QLabel *shown = en;
    switch (uiLang(langid)) {
    case UiLang::SimplifiedChinese:
        shown = cn;
        break;
    case UiLang::TraditionalChinese:
        shown = ft;
        break;
    case UiLang::Japanese:
        shown = ja;
        break;
    case UiLang::English:
        break;
    }
    showOnly(shown, {cn, ft, ja, en});
}

void setPopupFlags(QWidget *w, bool translucent)
{
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                      Qt::WindowStaysOnTopHint);
    declineFocus(w);
    if (translucent)
        w->setAttribute(Qt::WA_TranslucentBackground);
}

void declineFocus(QWidget *w)
{
    // WindowDoesNotAcceptFocus: WM_HINTS input = False, so no window manager
    // gives it the focus, on show or on a click. WA_ShowWithoutActivating:
    // _NET_WM_USER_TIME 0 at each show, and Qt itself does not activate it.
    w->setWindowFlags(w->windowFlags() | Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
}

namespace {

class FocusReturner : public QObject
{
public:
    explicit FocusReturner(QWidget *w) : QObject(w) { w->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (!event->spontaneous())
                memo.shown();
            break;
        case QEvent::ActivationChange:
            if (w->isVisible() && !w->isActiveWindow())
                memo.deactivated();
            break;
        case QEvent::Hide:
            if (!event->spontaneous())
                memo.hidden();
            break;
        default:
            break;
        }
        return false;
    }

private:
    platform::focus::Return memo;
};

} // namespace

void returnFocusWhenHidden(QWidget *w)
{
    new FocusReturner(w);
}

void placeFromFullScreen(QWidget *w, int marginX, int marginY)
{
    w->move(screen::placeFromFullScreen(w->size(), marginX, marginY));
}

void setRoundedMask(QWidget *w, qreal radius)
{
    QBitmap mask(w->size());
    mask.fill(Qt::white);
    {
        QPainter p(&mask);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(mask.rect(), radius, radius, Qt::AbsoluteSize);
    }
    w->setMask(mask);
}

} // namespace popup

PopupFrame::PopupFrame(QWidget *parent) : QWidget(parent), settings(new IniFileInf(this)) {}

PopupFrame::~PopupFrame() = default;

void PopupFrame::applyRecipe(const Recipe &recipe)
{
    popup::setPopupFlags(this, recipe.translucent);
    if (recipe.place)
        popup::placeFromFullScreen(this, recipe.marginX, recipe.marginY);
    if (recipe.roundedMask)
        popup::setRoundedMask(this);
    dragEnabled = recipe.drag;
    dragging = false;
    connect(&hideTimer, &QTimer::timeout, this, &PopupFrame::ClickButton_Exit, Qt::UniqueConnection);
    connect(&messageTimer, &QTimer::timeout, this, &PopupFrame::ShowMessageInitT, Qt::UniqueConnection);
}

void PopupFrame::setMessageStrip(QFrame *frame, QLabel *text)
{
    strip = frame;
    stripText = text;
}

int PopupFrame::readLangId()
{
    settings->readGlobaldata();
    return settings->get_langid();
}

void PopupFrame::copyToClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    SHOWMESSAGE(popup::copiedText());
}

namespace {
// Runs a window's animations only while the window is shown: a hidden
// window's movie would wake the application at every frame all day.
class MovieGate : public QObject
{
public:
    MovieGate(QWidget *window, QMovie *movie) : QObject(movie), movie(movie) { window->installEventFilter(this); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            movie->start();
        else if (event->type() == QEvent::Hide)
            movie->stop();
        return false;
    }

private:
    QMovie *movie;
};
} // namespace

QMovie *PopupFrame::playMovie(QLabel *label, const QString &path)
{
    auto *movie = new QMovie(path, QByteArray(), this);
    label->setScaledContents(true);
    label->setMovie(movie);
    new MovieGate(this, movie);
    if (isVisible())
        movie->start();
    else
        movie->jumpToFrame(0);   // the first frame stands until the window shows
    return movie;
}

void PopupFrame::SHOWMESSAGE(QString text)
{
    if (!strip)
        return;
    strip->show();
    stripText->setText(text);
    messageTimer.start(popup::kMessageStripMs);
}

void PopupFrame::SHOWMESSAGEInit()
{
    messageTimer.stop();
    if (strip)
        strip->hide();
}

void PopupFrame::ShowMessageInitT()
{
    SHOWMESSAGEInit();
}

void PopupFrame::ClickButton_Exit()
{
    hideTimer.stop();
    hide();
}

void PopupFrame::mousePressEvent(QMouseEvent *event)
{
    if (dragEnabled) {
        dragging = true;
        dragOffset = event->globalPos() - pos();
    }
    QWidget::mousePressEvent(event);
}

void PopupFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (dragEnabled && dragging)
        move(event->globalPos() - dragOffset);
    QWidget::mouseMoveEvent(event);
}

void PopupFrame::mouseReleaseEvent(QMouseEvent *event)
{
    dragging = false;
    QWidget::mouseReleaseEvent(event);
}
