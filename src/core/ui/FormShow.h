#pragma once

#include <QShowEvent>

#include <functional>

#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"

namespace kv {

enum class TabPath { AsMade, FromLayout };

// What a form does each time the program shows it (not when the window
// system shows it again after a minimise): its captions in the current
// language, then `activate` (filling it from the model), then, where asked,
// the Tab path through the controls as they now stand. Runs guarded.
template <class Form>
void PrepareShownForm(Form& form, QShowEvent* e, const std::function<void()>& activate = {},
                      TabPath tabPath = TabPath::AsMade)
{
    if (e->spontaneous())
        return;
    GuardedCall([&] {
        form.TranslateCaptions();
        if (activate)
            activate();
        if (tabPath == TabPath::FromLayout)
            SetTabOrderFromLayout(&form);
    });
}

} // namespace kv
