#ifndef THEMEPAGE_H
#define THEMEPAGE_H

#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class ThemePage;
}
QT_END_NAMESPACE

// Lets the user pick the colour theme and accent; the choice goes out through
// themeChanged and is kept only in the two combo boxes.
class ThemePage : public QWidget
{
    Q_OBJECT

public:
    explicit ThemePage(QWidget *parent = nullptr);
    ~ThemePage() override;

signals:
    void themeChanged(const QString &themeName, const QString &accentColor);

private slots:
    void on_btnApplyTheme_clicked();
    void on_btnResetTheme_clicked();
    void onThemeSelectionChanged(int index);

private:
    void populateThemeOptions();
    void updatePreview();
    QString selectedThemeName() const;
    QString selectedAccentColor() const;

    Ui::ThemePage *ui;
};

#endif // THEMEPAGE_H
