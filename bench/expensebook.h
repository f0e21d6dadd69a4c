#ifndef EXPENSEBOOK_H
#define EXPENSEBOOK_H

// Ten years of expense vouchers (36,500, ten a day) in the bench's book,
// unless it has them already.
void addTenYearsOfVouchers();

#endif // EXPENSEBOOK_H
