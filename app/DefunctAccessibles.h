// The toolkit's accessible objects of widgets that are gone.
//
// A screen reader, or the accessibility bridge on its behalf, may keep an
// accessible object of a widget for a while (the bridge lends the objects
// it hands to a client, and keeps every object it has listed to the bus).
// When a window is destroyed meanwhile (a dialog closed, a chooser ended),
// the accessible objects of its buttons, labels, text fields and of the
// window itself answer the question of their states with nothing instead
// of the "defunct" state, and the bridge, listing its objects to the next
// client, prints critical warnings of ATK and GLib for each one.
// KeepDefunctAccessiblesAnswering makes those objects answer "defunct", as
// the toolkit's other accessible objects do. It acts once per process and
// does nothing where the toolkit is not GTK 3.
#pragma once

void KeepDefunctAccessiblesAnswering();
