#include "app/arranque.h"
