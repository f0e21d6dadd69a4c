#include "companyprofile.h"

#include "app/placeholderpage.h"

CompanyProfile::CompanyProfile(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Company Profile"));
}

CompanyProfile::~CompanyProfile() = default;
