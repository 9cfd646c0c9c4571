// Linux stand-ins for what the Windows original took from its platform.
