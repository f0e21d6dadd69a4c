#ifndef COMPANYPROFILE_H
#define COMPANYPROFILE_H

#include <QWidget>

class CompanyProfile : public QWidget
{
    Q_OBJECT

public:
    explicit CompanyProfile(QWidget *parent = nullptr);
    ~CompanyProfile() override;
};

#endif // COMPANYPROFILE_H
