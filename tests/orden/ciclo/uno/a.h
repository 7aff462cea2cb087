#include "dos/b.h"
