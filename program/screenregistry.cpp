#include "program/screenregistry.h"

#include "app/screenops.h"
#include "exercises/carry/carryscreen.h"
#include "exercises/counting/countingscreen.h"
#include "exercises/within10/within10screen.h"
#include "screens/placeholder/placeholderscreen.h"
#include "screens/records/frmkekka.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"

void register_all_screens()
{
    ScreenOps &ops = screens();
    ops.register_screen(ScreenName::title, [] { return new frmhyosi; });
    ops.register_screen(ScreenName::score, [] { return new frmtokuten; });
    ops.register_screen(ScreenName::counting, [] { return new frmren1; });
    ops.register_screen(ScreenName::within10, [] { return new frm1nentasu; });
    ops.register_screen(ScreenName::records, [] { return new frmkekka; });
    ops.register_screen(ScreenName::carry, [] { return new frmtasu3; });
    for (const ScreenName name : {ScreenName::pairs, ScreenName::to100, ScreenName::learners})
        ops.register_screen(name, [name] { return new PlaceholderScreen(name); });
}
