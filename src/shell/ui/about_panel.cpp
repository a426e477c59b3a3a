/*
 * Animates the About panel. A timer moves the title down in twips and grows the point size of a
 * centred line, and each wraps back to its start. place lays out every label and the exit button
 * again after each step and each resize. Escape on the panel or its button, or a click on the
 * button, emits exitRequested. start resets both values before running the timer; stop only halts
 * it.
 */
#include "shell/ui/about_panel.h"

#include "shell/product.h"
#include "store/ui/field_routines.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace lumo {

AboutPanel::AboutPanel(QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("AboutPanel"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#AboutPanel { background: black; border: 2px solid "
                                 "rgb(255,128,0); }"
                                 "#AboutPanel QLabel { color: rgb(255,255,128); }"));
    m_heading = new QLabel(QStringLiteral("   About the system..."), this);
    m_heading->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    m_title = new QLabel(kProductName + kVersion, this);
    m_title->setStyleSheet(QStringLiteral("color: rgb(0,255,255); font-size: 12pt;"));
    m_title->setAlignment(Qt::AlignCenter);
    m_growing = new QLabel(QStringLiteral(" Credit/Sales and Inventory System"), this);
    m_growing->setAlignment(Qt::AlignCenter);
    m_exit = new QPushButton(QStringLiteral("E&XIT = ESC"), this);
    m_exit->setObjectName(QStringLiteral("AboutExit"));
    // The filter on the button as well as the panel catches Escape while the button has the focus.
    m_exit->installEventFilter(this);
    installEventFilter(this);
    connect(m_exit, &QPushButton::clicked, this, &AboutPanel::exitRequested);

    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &AboutPanel::tick);
    // The height leaves 160 pixels beyond the title's lowest offset, kBottomTwips converted to
    // pixels.
    resize(640, twipsToPixelsY(kBottomTwips) + 160);
    place();
}

void AboutPanel::fitInto(const QSize &room) {
    // Each side stays 20 pixels inside the room given; a room 600 wide gives a width of 580.
    resize(qMin(640, room.width() - 20),
           qMin(twipsToPixelsY(kBottomTwips) + 160, room.height() - 20));
}

void AboutPanel::start() {
    m_offsetTwips = 0;
    m_pointSize = kSmallestPoint;
    place();
    m_timer.start();
}

void AboutPanel::stop() {
    m_timer.stop();
}

void AboutPanel::tick() {
    // Starting from 0, the offset reaches 7300 on tick 146 and goes back to 0 on tick 147. The
    // point size runs from 8 to 43 and restarts at 8 on the 36th tick.
    m_offsetTwips += kStepTwips;
    if (m_offsetTwips > kBottomTwips)
        m_offsetTwips = 0;
    if (++m_pointSize > kLargestPoint)
        m_pointSize = kSmallestPoint;
    place();
}

void AboutPanel::place() {
    const int top = 40;
    m_heading->setGeometry(12, 8, width() - 24, 28);
    m_title->setGeometry(0, top + twipsToPixelsY(m_offsetTwips), width(), 28);
    QFont font = m_growing->font();
    font.setPointSize(m_pointSize);
    m_growing->setFont(font);
    const int growingHeight = QFontMetrics(font).height() + 8;
    m_growing->setGeometry(0, (height() - growingHeight) / 2, width(), growingHeight);
    // lower keeps the growing text under the heading and title once it is large enough to overlap
    // them; raise keeps the button above everything.
    m_growing->lower();
    const QSize button = m_exit->sizeHint().expandedTo(QSize(140, 30));
    m_exit->setGeometry((width() - button.width()) / 2, height() - button.height() - 12,
                        button.width(), button.height());
    m_exit->raise();
}

void AboutPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    place();
}

bool AboutPanel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        emit exitRequested();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace lumo
