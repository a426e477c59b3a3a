#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;
class QPushButton;

namespace lumo {

// The About panel: the product title scrolls down and a line of text grows while it is shown.
class AboutPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;
    static constexpr int kStepTwips = 50;
    static constexpr int kBottomTwips = 7300;
    static constexpr int kSmallestPoint = 8;
    static constexpr int kLargestPoint = 43;

    explicit AboutPanel(QWidget *parent = nullptr);

    // As tall as the scrolling needs, but never taller than the window has room for.
    void fitInto(const QSize &room);
    void start();
    void stop();
    bool isAnimating() const { return m_timer.isActive(); }
    // One step of the animation, as the timer takes it.
    void tick();

    int titleOffsetTwips() const { return m_offsetTwips; }
    int growingPointSize() const { return m_pointSize; }
    QLabel *heading() const { return m_heading; }
    QLabel *title() const { return m_title; }
    QLabel *growingText() const { return m_growing; }
    QPushButton *exitButton() const { return m_exit; }

signals:
    void exitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QLabel *m_heading = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_growing = nullptr;
    QPushButton *m_exit = nullptr;
    QTimer m_timer;
    int m_offsetTwips = 0;
    int m_pointSize = kSmallestPoint;
};

} // namespace lumo
