#include "sales/invoicelist.h"
