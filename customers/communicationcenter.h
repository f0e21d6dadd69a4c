#ifndef COMMUNICATIONCENTER_H
#define COMMUNICATIONCENTER_H

#include <QWidget>

class CommunicationCenter : public QWidget
{
    Q_OBJECT

public:
    explicit CommunicationCenter(QWidget *parent = nullptr);
    ~CommunicationCenter() override;
};

#endif // COMMUNICATIONCENTER_H
