#ifndef AGINGANALYSIS_H
#define AGINGANALYSIS_H

#include <QWidget>

class AgingAnalysis : public QWidget
{
    Q_OBJECT

public:
    explicit AgingAnalysis(QWidget *parent = nullptr);
    ~AgingAnalysis() override;
};

#endif // AGINGANALYSIS_H
