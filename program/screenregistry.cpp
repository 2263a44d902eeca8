#include "program/screenregistry.h"

#include "app/screenops.h"
#include "exercises/carry/carryscreen.h"
#include "exercises/counting/countingscreen.h"
#include "exercises/pairs/pairsscreen.h"
#include "exercises/to100/to100screen.h"
#include "exercises/within10/within10screen.h"
#include "screens/learners/frmsiyousya.h"
#include "screens/records/frmkekka.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"

void register_all_screens(const DataFolder &data)
{
    ScreenOps &ops = screens();
    ops.register_screen(ScreenName::title, [] { return new frmhyosi; });
    ops.register_screen(ScreenName::score, [] { return new frmtokuten; });
    ops.register_screen(ScreenName::records, [data] { return new frmkekka(data); });
    ops.register_screen(ScreenName::learners, [data] { return new frmsiyousya(data); });
    ops.register_screen(ScreenName::counting, [] { return new frmren1; });
    ops.register_screen(ScreenName::pairs, [] { return new frmikutu; });
    ops.register_screen(ScreenName::within10, [] { return new frm1nentasu; });
    ops.register_screen(ScreenName::carry, [] { return new frmtasu3; });
    ops.register_screen(ScreenName::to100, [] { return new frm1nentasu2; });
}
