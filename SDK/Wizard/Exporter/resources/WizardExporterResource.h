// Texts and numbers of the WizardExporter plug-in.
#pragma once

#define WIZARDEXPORTER_NAME u"WizardExporter"
