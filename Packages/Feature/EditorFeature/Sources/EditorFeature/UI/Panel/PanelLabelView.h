#pragma once

#include <QWidget>

#include <optional>

namespace DesignKit {
class KitLabel;
}

namespace EditorFeature {

// A row's caption in a panel section: the title at the leading edge and, when there is one, its value at the
// trailing edge.
class PanelLabelView : public QWidget {
    Q_OBJECT
public:
    PanelLabelView(const QString& title, std::optional<QString> value, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setValue(std::optional<QString> value);

    DesignKit::KitLabel* titleLabel() const { return title_; }
    DesignKit::KitLabel* valueLabel() const { return value_; }

private:
    DesignKit::KitLabel* title_;
    DesignKit::KitLabel* value_;
};

} // namespace EditorFeature
