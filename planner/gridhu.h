#pragma once
// The birthday side of the planner's windows.

// Draws the heading HanH and the birthday rows BH into the birthday pane's
// picture BMH; the pane shows it at its next repaint.
void PaintH();
