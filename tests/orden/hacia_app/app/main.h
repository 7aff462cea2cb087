#include "web/w.h"
