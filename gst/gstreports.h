#ifndef GSTREPORTS_H
#define GSTREPORTS_H

#include <QWidget>

class GstReports : public QWidget
{
    Q_OBJECT

public:
    explicit GstReports(QWidget *parent = nullptr);
    ~GstReports() override;
};

#endif // GSTREPORTS_H
