// The sphere on its pedestal, close up.
#include "vault.inc"
#declare KL = KugelC + <0.05, -0.25, -1.23>;
View(KL, KL + <-0.05 / 1.23 + 0.044, -0.049, 1>, 60)
ShowPx("kugel", KugelC) ShowPx("kugel top", KugelC + y * KugelR) ShowPx("ped", <0, 1.0, -0.58>) #debug concat(vstr(3, Oculus, ",", 0, 2), "\n")
