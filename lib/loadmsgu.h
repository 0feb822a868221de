#pragma once

// Fills the message table; calling it again puts the original texts back.
void LoadMsg();
