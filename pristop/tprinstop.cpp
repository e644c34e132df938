// (à venir)
