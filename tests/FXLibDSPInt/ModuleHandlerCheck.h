// The rule that a module's callbacks and formatters are all present and only
// its stored values (modulation sources and the labels given) keep the
// default handler: every other parameter has the module's own handler or a
// shared one.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace fxtest {

inline void ExpectOwnHandlers(int32_t type,
                              std::initializer_list<const char*> storedLabels = {"Amt:"})
{
    SCOPED_TRACE("type " + std::to_string(type));
    const FXEffectDesc* desc = FXEffectTable[type];
    ASSERT_NE(desc, nullptr);
    EXPECT_NE(desc->modulation, nullptr);
    EXPECT_NE(desc->level, nullptr);
    for (int32_t p = 0; p < desc->paramCount; ++p) {
        SCOPED_TRACE("parameter " + std::to_string(p));
        const FXParamDesc* param = desc->params[p];
        EXPECT_TRUE(param->textKind != FXTextKindFormatter || param->formatter != nullptr);
        ASSERT_NE(param->spec->handler, nullptr);
        if (param->spec->handler != &FXDefaultParamHandler ||
            (param->spec->flags & FXFlagModSource))
            continue;
        bool stored = false;
        for (const char* label : storedLabels)
            stored = stored || std::string(param->label) == label;
        EXPECT_TRUE(stored) << param->label;
    }
}

}  // namespace fxtest
