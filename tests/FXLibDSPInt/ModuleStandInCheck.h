// The rule that a module with its own code keeps no stand-in: every
// handler, formatter and callback of the type is the module's own or a
// shared one, and only stored values (modulation sources and the labels
// given) keep the default handler.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace fxtest {

inline void ExpectNoStandIn(int32_t type,
                            std::initializer_list<const char*> storedLabels = {"Amt:"})
{
    SCOPED_TRACE("type " + std::to_string(type));
    const FXEffectDesc* desc = FXEffectTable[type];
    ASSERT_NE(desc, nullptr);
    EXPECT_NE(desc->setup, &FXSetupStandIn);
    EXPECT_NE(desc->modulation, &FXModulationStandIn);
    EXPECT_NE(desc->level, &FXLevelStandIn);
    for (int32_t p = 0; p < desc->paramCount; ++p) {
        SCOPED_TRACE("parameter " + std::to_string(p));
        const FXParamDesc* param = desc->params[p];
        EXPECT_NE(param->formatter, &FXFormatDecimalStandIn);
        ASSERT_NE(param->spec->handler, nullptr);
        if (param->spec->handler != &FXDefaultParamHandler ||
            (param->spec->flags & FXFlagModSource))
            continue;
        bool stored = false;
        for (const char* label : storedLabels) stored = stored || std::string(param->label) == label;
        EXPECT_TRUE(stored) << param->label;
    }
}

}  // namespace fxtest
