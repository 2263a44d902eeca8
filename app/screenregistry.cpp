#include "app/screenregistry.h"

#include "app/screenops.h"
#include "screens/placeholder/placeholderscreen.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"

void register_all_screens()
{
    ScreenOps &ops = screens();
    ops.register_screen(ScreenName::title, [] { return new frmhyosi; });
    ops.register_screen(ScreenName::score, [] { return new frmtokuten; });
    for (const ScreenName name : {ScreenName::counting, ScreenName::pairs, ScreenName::within10, ScreenName::carry,
                                  ScreenName::to100, ScreenName::records, ScreenName::learners})
        ops.register_screen(name, [name] { return new PlaceholderScreen(name); });
}
