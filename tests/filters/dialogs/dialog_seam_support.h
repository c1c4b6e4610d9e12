#pragma once
// The helpers of both sets for the catalogue dialog tests of this folder: those that answer
// through the modal seam (../dialog_support.h) and those that click rows, read controls and
// grab pictures (dialog_support.h beside this file).
#include "../dialog_support.h"
#include "dialog_support.h"
