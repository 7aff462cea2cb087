#include "tres/c.h"
