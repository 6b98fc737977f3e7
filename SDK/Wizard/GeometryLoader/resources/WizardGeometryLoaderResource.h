// Texts and numbers of the WizardGeometryLoader plug-in.
#pragma once

#define WIZARDGEOMETRYLOADER_NAME u"WizardGeometryLoader"
