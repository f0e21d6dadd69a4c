#ifndef GSTR3BSEARCH_H
#define GSTR3BSEARCH_H

#include <QWidget>

class Gstr3bSearch : public QWidget
{
    Q_OBJECT

public:
    explicit Gstr3bSearch(QWidget *parent = nullptr);
    ~Gstr3bSearch() override;
};

#endif // GSTR3BSEARCH_H
