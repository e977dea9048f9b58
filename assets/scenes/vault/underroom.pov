// Near the pedestal; the opening in the ceiling shows at the top.
#include "vault.inc"
View(UnL, UnAt, 60)
ShowPx("kugel", KugelC) ShowPx("pedestal front", <0, 1.0, -0.58>)
