// The toolkit's accessible objects of widgets that are gone.
//
// The accessibility bridge keeps the accessible objects of widgets it has
// listed to the bus. Once their window is destroyed (a dialog closed), those
// of its buttons, labels, text fields and of the window answer the question
// of their states with nothing instead of "defunct", and the bridge prints
// critical warnings for each as it lists them to the next client.
// KeepDefunctAccessiblesAnswering makes them answer "defunct", as the
// toolkit's other objects do; once per process, only on GTK 3.
#pragma once

void KeepDefunctAccessiblesAnswering();
