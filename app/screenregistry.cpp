#include "app/screenregistry.h"

#include "app/screenops.h"
#include "screens/placeholder/placeholderscreen.h"
#include "screens/title/frmhyosi.h"

void register_all_screens()
{
    ScreenOps &ops = screens();
    ops.register_screen(ScreenName::title, [] { return new frmhyosi; });
    for (const ScreenName name : {ScreenName::counting, ScreenName::pairs, ScreenName::within10, ScreenName::carry,
                                  ScreenName::to100, ScreenName::score, ScreenName::records, ScreenName::learners})
        ops.register_screen(name, [name] { return new PlaceholderScreen(name); });
}
