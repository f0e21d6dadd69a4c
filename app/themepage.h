#ifndef THEMEPAGE_H
#define THEMEPAGE_H

#include <QWidget>

class ThemePage : public QWidget
{
    Q_OBJECT

public:
    explicit ThemePage(QWidget *parent = nullptr);
    ~ThemePage() override;

signals:
    void themeChanged(const QString &themeName, const QString &accentColor);
};

#endif // THEMEPAGE_H
