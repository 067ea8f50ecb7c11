// Carrier of the precompiled <wx/wx.h> that the GUI libraries and their tests
// share: one compile of the toolkit's headers instead of one per target.
