#include "store/ui/message_form.h"

#include "store/ui/field_routines.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace lumo {

namespace {

// Layout in twips (1440 to the inch), inside the oval frame.
constexpr int kWindowWidth = 5685;
constexpr int kWindowHeight = 3795;
constexpr int kOvalWidth = 5670;
constexpr int kOvalHeight = 3750;
// The box is taller than its 1335 twips of old, as far as the oval lets it grow, so that the
// longest messages read whole at a legible size.
constexpr int kTextLeft = 840;
constexpr int kTextTop = 780;
constexpr int kTextWidth = 2895;
constexpr int kTextHeight = 2160;
constexpr int kGap = 120;
constexpr int kButtonWidth = 975;
constexpr int kHeadingTop = 420;
constexpr int kLineHeight = 300;

// The message is shown at the largest of these sizes at which it reads whole; anything longer
// scrolls at the smallest.
constexpr double kLargestPoints = 10;
constexpr double kSmallestPoints = 7;

const QColor kBackground(0, 0, 64);
const QColor kOutline(255, 128, 0);
const QColor kHeadingColour(255, 255, 0);
const QColor kTextBackground(0, 64, 64);
const QColor kHintColour(255, 255, 128);

QRect twipRect(int left, int top, int width, int height) {
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                 twipsToPixelsY(height));
}

void setTextColour(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace

MsgForm::MsgForm(const QString &text, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setFixedSize(twipsToPixelsX(kWindowWidth), twipsToPixelsY(kWindowHeight));
    setCursor(Qt::ArrowCursor);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);
    setAutoFillBackground(true);

    QFont bold = font();
    bold.setBold(true);
    const int buttonLeft = kTextLeft + kTextWidth + kGap;

    m_heading = new QLabel(QStringLiteral("Please read the message below."), this);
    m_heading->setFont(bold);
    setTextColour(m_heading, kHeadingColour);
    m_heading->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_heading->setGeometry(twipRect(kTextLeft, kHeadingTop, kTextWidth + kGap + kButtonWidth,
                                    kTextTop - kHeadingTop - 60));

    m_text = new QPlainTextEdit(text, this);
    m_text->setObjectName(QStringLiteral("MsgText"));
    m_text->setReadOnly(true);
    // The bar comes with a message longer than the box (fitText).
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setFont(bold);
    QPalette tp = m_text->palette();
    tp.setColor(QPalette::Base, kTextBackground);
    tp.setColor(QPalette::Text, Qt::white);
    m_text->setPalette(tp);
    m_text->setGeometry(twipRect(kTextLeft, kTextTop, kTextWidth, kTextHeight));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("MsgButt"));
    m_ok->setDefault(true);
    m_ok->setGeometry(twipRect(buttonLeft, kTextTop, kButtonWidth, kTextHeight));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    m_hint = new QLabel(QStringLiteral("Press Enter or Escape Key to continue..."), this);
    setTextColour(m_hint, kHintColour);
    m_hint->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_hint->setGeometry(twipRect(kTextLeft, kTextTop + kTextHeight + 60,
                                 kTextWidth + kGap + kButtonWidth, kLineHeight));

    // The box can be scrolled but never keeps the focus: Enter always lands on "OK".
    m_text->installEventFilter(this);
    for (QWidget *handle : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_heading),
                            static_cast<QWidget *>(m_hint), m_text->viewport()})
        attachDrag(handle, this);

    m_ok->setFocus(Qt::OtherFocusReason);
}

void MsgForm::fitText() {
    // The room the box gives its lines, as the box lays them out.
    const double margin = m_text->document()->documentMargin();
    const int frame = 2 * m_text->frameWidth();
    const double width = m_text->width() - frame - 2 * margin;
    const double height = m_text->height() - frame - 2 * margin - 2;
    const QStringList blocks = m_text->toPlainText().split(QLatin1Char('\n'));
    QTextOption wrapping;
    wrapping.setWrapMode(m_text->wordWrapMode());
    // Narrow letters: a name fits a line more often.
    QFont font = m_text->font();
    font.setStretch(QFont::SemiCondensed);
    auto linesHeight = [&](const QFont &f) {
        double total = 0;
        for (const QString &block : blocks) {
            QTextLayout layout(block, f);
            layout.setTextOption(wrapping);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLeadingIncluded(true);
                line.setLineWidth(width);
                total += line.height();
            }
            layout.endLayout();
        }
        return total;
    };
    for (double points = kLargestPoints; points >= kSmallestPoints; points -= 0.5) {
        font.setPointSizeF(points);
        if (linesHeight(font) <= height) {
            // It reads whole: no bar takes room from its lines.
            m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_text->setFont(font);
            return;
        }
    }
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    font.setPointSizeF(kSmallestPoints);
    m_text->setFont(font);
}

bool MsgForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_text && event->type() == QEvent::FocusIn)
        m_ok->setFocus(Qt::OtherFocusReason);
    return QDialog::eventFilter(watched, event);
}

void MsgForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Where the platform cannot shape windows the mask is ignored and the window stays square.
    setMask(
        QRegion(0, 0, twipsToPixelsX(kOvalWidth), twipsToPixelsY(kOvalHeight), QRegion::Ellipse));
    CenterForm(this);
    // The box has its real size only now.
    fitText();
    m_ok->setFocus(Qt::OtherFocusReason);
}

void MsgForm::paintEvent(QPaintEvent *event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kOutline, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(
        QRectF(1, 1, twipsToPixelsX(kOvalWidth) - 2, twipsToPixelsY(kOvalHeight) - 2));
}

void MsgForm::done(int result) {
    clearMask();
    QDialog::done(result);
}

} // namespace lumo
