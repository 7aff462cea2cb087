#include "catalogue/c.h"
