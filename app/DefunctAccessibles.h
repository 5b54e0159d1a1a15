// The toolkit's accessible objects of widgets that are gone.
//
// The accessibility bridge keeps the objects of widgets it has listed. Once
// their window is destroyed, those of its buttons, labels, text fields and
// the window answer their states with nothing instead of "defunct", and the
// bridge prints critical warnings for each as it lists them to the next client.
// KeepDefunctAccessiblesAnswering makes them answer "defunct", as the
// toolkit's other objects do; once per process, only on GTK 3.
#pragma once

void KeepDefunctAccessiblesAnswering();
