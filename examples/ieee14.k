C Load-increase direction of the 14-bus sample (ostrand -K): every load grows
C with its base load, and the slack (bus 1) takes all of the increase.
C One line per bus: number, name ("0": by number only), generation share,
C dP, dQ (p.u. of load added per unit of the load parameter), Pmax (0: as
C read), then optionally Smax, Vmax and Vmin of the display, dP of the
C constant-impedance part. A line starting with C is a comment.
 1 0 1 0     0      0
 2 0 0 0.217 0.127  0
 3 0 0 0.942 0.190  0
 4 0 0 0.478 -0.039 0
 5 0 0 0.076 0.016  0
 6 0 0 0.112 0.075  0
 9 0 0 0.295 0.166  0
10 0 0 0.090 0.058  0
11 0 0 0.035 0.018  0
12 0 0 0.061 0.016  0
13 0 0 0.135 0.058  0
14 0 0 0.149 0.050  0
