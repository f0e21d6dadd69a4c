#ifndef GSTCOMPLIANCE_H
#define GSTCOMPLIANCE_H

#include <QWidget>

class gstcompliance : public QWidget
{
    Q_OBJECT

public:
    explicit gstcompliance(QWidget *parent = nullptr);
    ~gstcompliance() override;
};

#endif // GSTCOMPLIANCE_H
