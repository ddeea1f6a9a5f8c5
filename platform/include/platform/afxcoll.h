#pragma once
// The framework's collections.
#include "afxtempl.h"
