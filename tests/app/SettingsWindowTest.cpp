#include "support/ProgramFixture.h"

#include <gtest/gtest.h>
