#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

namespace EditorFeature {

// The small capsules the stage lays over its picture. Each is sized to its content; only the pill's Stop
// button takes clicks.

// Shown at the top of the picture while a camera clip is recorded.
class CameraRecordingPill : public QWidget {
    Q_OBJECT
public:
    CameraRecordingPill(QString title, QString stopTitle, bool isStopping, std::function<void()> onStop,
                        QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setStopping(bool isStopping);
    const QString& title() const { return title_; }
    QAbstractButton* stopButton() const { return stop_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString title_;
    QAbstractButton* stop_;
};

// Shown at the top of the picture while a zoom is aimed.
class AimHintView : public QWidget {
    Q_OBJECT
public:
    explicit AimHintView(QString text, QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// What is said at the centre of the stage while something is carried over it; a warning dot when it refuses.
class ToldView : public QWidget {
    Q_OBJECT
public:
    ToldView(QString words, bool refuses, QWidget* parent = nullptr);
    void setTold(const QString& words, bool refuses);
    const QString& words() const { return words_; }
    bool refuses() const { return refuses_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString words_;
    bool refuses_;
};

} // namespace EditorFeature
